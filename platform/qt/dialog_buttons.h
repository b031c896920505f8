// The dialog's push buttons, radio buttons and check boxes: Qt's own, under class names of
// their own, so that the interface assistive technology gets for them is the dialog's
// (control_accessible.h). Qt asks its accessibility factories by class name from the most
// derived class up, and its own factory answers for Qt's classes only.
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

class DialogPushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

class DialogRadioButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;
};

class DialogCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
};
