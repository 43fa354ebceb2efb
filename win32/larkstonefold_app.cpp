#include "win32/larkstonefold_app.h"

#include <commctrl.h>

CLarkstonefoldApp::CLarkstonefoldApp(HINSTANCE instance, std::string recentKey,
                                     std::string optionsKey)
    : m_instance(instance),
      m_recentStore(std::move(recentKey)),
      m_optionsStore(std::move(optionsKey)) {}

CLarkstonefoldApp::~CLarkstonefoldApp() {
    m_frame.reset();
}

bool CLarkstonefoldApp::InitInstance(const CommandLineInfo& commandLine) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    ::InitCommonControlsEx(&controls);

    m_frame = std::make_unique<CMainFrame>(m_instance, m_document, m_recentStore, m_optionsStore);
    if (!m_frame->Create()) {
        m_frame.reset();
        return false;
    }
    if (!m_frame->Controller().Start(commandLine)) {
        m_frame.reset();
        return false;
    }
    return true;
}

void CLarkstonefoldApp::DispatchOne(MSG& message) {
    if (m_frame != nullptr && m_frame->Handle() != nullptr) {
        if (::TranslateAcceleratorW(m_frame->Handle(), m_frame->Accelerators(), &message)) {
            return;
        }
        HWND view = m_frame->View().Handle();
        if (view != nullptr && ::IsDialogMessageW(view, &message)) {
            return;
        }
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

void CLarkstonefoldApp::PumpWaitingMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            continue;
        }
        DispatchOne(message);
    }
    if (m_frame != nullptr) {
        m_frame->RunIdlePass();
    }
}

int CLarkstonefoldApp::Run() {
    bool idlePassDue = true;
    for (;;) {
        MSG message;
        if (!::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (idlePassDue && m_frame != nullptr) {
                m_frame->RunIdlePass();
                idlePassDue = false;
            }
            ::WaitMessage();
            continue;
        }
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            return got == 0 ? static_cast<int>(message.wParam) : 1;
        }
        DispatchOne(message);
        idlePassDue = true;
    }
}
