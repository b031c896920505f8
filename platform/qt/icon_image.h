// What an icon handle points to: the images of one icon resource. Platform-internal.
#pragma once

#include <QIcon>
#include <QPixmap>

class IconImage {
public:
    explicit IconImage(QIcon icon) : m_icon(std::move(icon)) {}
    const QIcon& Icon() const { return m_icon; }
    // The image of this size, scaled from the nearest when the resource lacks it.
    QPixmap Pixmap(int size) const { return m_icon.pixmap(size, size); }

private:
    QIcon m_icon;
};
