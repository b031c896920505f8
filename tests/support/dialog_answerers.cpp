// The parts of the dialog driver that every backend shares: the answerers of message boxes
// and file dialogs, and the stand-in for a driver without some entry points.
#include "tests/support/dialog_driver.h"

#include "platform/gl_proc_address.h"

MessageBoxRecorder::MessageBoxRecorder(int answer) : m_answer(answer) {
    SetMessageBoxAnswerer([this](const MessageBoxRecord& record) {
        m_records.push_back(record);
        return m_answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    SetMessageBoxAnswerer({});
}

std::vector<std::string> MessageBoxRecorder::Texts() const {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& record : m_records) {
        texts.push_back(record.text);
    }
    return texts;
}

FileDialogScript::FileDialogScript() {
    SetFileDialogAnswerer([this](const FileDialogRequest& request) {
        m_requests.push_back(request);
        if (m_answers.empty()) {
            return std::optional<std::filesystem::path>{};
        }
        auto answer = m_answers.front();
        m_answers.erase(m_answers.begin());
        return answer;
    });
}

FileDialogScript::~FileDialogScript() {
    SetFileDialogAnswerer({});
}

HiddenGLFunctions::HiddenGLFunctions(std::set<std::string> names) {
    SetGLProcLookup([names = std::move(names)](const char* name) -> GLProc {
        return names.contains(name) ? nullptr : RealGLProcAddress(name);
    });
}

HiddenGLFunctions::~HiddenGLFunctions() {
    SetGLProcLookup({});
}
