// The main dialog with its state opened up for tests.
#pragma once

#include "app/contoura_dlg.h"

class TestableContouraDlg : public CContouraDlg {
public:
    using CContouraDlg::CContouraDlg;
    using CContouraDlg::m_bCartoonEffect;
    using CContouraDlg::m_bCpuMode;
    using CContouraDlg::m_glContext;
    using CContouraDlg::m_nImageHeight;
    using CContouraDlg::m_nImageWidth;
    using CContouraDlg::m_nResultTexture;
    using CContouraDlg::m_nSourceTexture;
    using CContouraDlg::m_pShader;
    using CContouraDlg::m_quad;
};

// The controls' states as a user sees them.
struct ControlStates {
    bool cpuEnabled, gpuEnabled, cpuChecked, gpuChecked, cartoonChecked;
    bool operator==(const ControlStates&) const = default;
};

ControlStates ReadControlStates(const CDialog& dialog);

// Test-case names for tests run in both modes: 1 is the CPU filter, 0 the GPU filter.
inline const char* ModeName(int cpuMode) {
    return cpuMode == 1 ? "Cpu" : "Gpu";
}
