#include "win32/system_dialogs.h"

#include <commdlg.h>

#include <utility>
#include <vector>

#include "record/file_io.h"
#include "ui/command_ids.h"
#include "ui/form_layout.h"
#include "win32/windows_text.h"

namespace {

UINT IconStyle(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning:
            return MB_ICONWARNING;
        case MessageIcon::Question:
            return MB_ICONQUESTION;
        case MessageIcon::Error:
            return MB_ICONERROR;
        case MessageIcon::Information:
            break;
    }
    return MB_ICONINFORMATION;
}

OpenFileDialog& OpenReplacement() {
    static OpenFileDialog dialog;
    return dialog;
}

SaveFileDialog& SaveReplacement() {
    static SaveFileDialog dialog;
    return dialog;
}

// "KifuDataFile(*.dat)" first, then every file; pairs of name and pattern,
// each ended by a zero, the whole ended by another.
const wchar_t kFilter[] = L"KifuDataFile(*.dat)\0*.dat\0すべてのファイル (*.*)\0*.*\0";

// The name the dialog chose, or empty; a name that has no UTF-8 form (an
// unpaired surrogate) cannot be handed on and is refused with the file
// layer's own message.
std::string ChosenName(const wchar_t* buffer) {
    std::string name;
    if (!ExactUtf8(buffer, name)) {
        ShowMessage(DescribeFileErrorJapanese(kBadFileName), MessageIcon::Warning);
    }
    return name;
}

constexpr DWORD kBufferCharacters = 32768;

}  // namespace

MessageAnswer ShowWindowsMessage(const std::string& text, MessageIcon icon,
                                 MessageButtons buttons) {
    HWND owner = ::GetActiveWindow();
    const UINT style = IconStyle(icon) |
                       (buttons == MessageButtons::OkCancel ? MB_OKCANCEL : MB_OK) |
                       (owner == nullptr ? MB_TASKMODAL : 0);
    const int answer = ::MessageBoxW(owner, Wide(text).c_str(), kApplicationName, style);
    return answer == IDCANCEL && buttons == MessageButtons::OkCancel ? MessageAnswer::Cancel
                                                                     : MessageAnswer::Ok;
}

void InstallWindowsMessageFunction() {
    SetMessageFunction(ShowWindowsMessage);
}

namespace {

// The system's Open (save false) or Save As dialog for record files, starting
// from proposedName; the name chosen, or empty.
std::string RunFileDialog(HWND owner, bool save, const std::string& proposedName) {
    std::vector<wchar_t> buffer(kBufferCharacters, L'\0');
    const std::wstring proposed = Wide(proposedName);
    if (proposed.size() < kBufferCharacters) {
        std::copy(proposed.begin(), proposed.end(), buffer.begin());
    }
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = kBufferCharacters;
    dialog.lpstrDefExt = L"dat";
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER |
                   (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
    return chosen ? ChosenName(buffer.data()) : std::string();
}

}  // namespace

std::string AskOpenFileName(HWND owner) {
    if (OpenReplacement()) {
        return OpenReplacement()(owner);
    }
    return RunFileDialog(owner, false, {});
}

std::string AskSaveFileName(HWND owner, const std::string& proposedName) {
    if (SaveReplacement()) {
        return SaveReplacement()(owner, proposedName);
    }
    return RunFileDialog(owner, true, proposedName);
}

OpenFileDialog SetOpenFileDialog(OpenFileDialog dialog) {
    return std::exchange(OpenReplacement(), std::move(dialog));
}

SaveFileDialog SetSaveFileDialog(SaveFileDialog dialog) {
    return std::exchange(SaveReplacement(), std::move(dialog));
}

namespace {

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            // Laid out by the same fixed factors as the form, whatever face
            // the system gives the dialog font.
            const PixelRect size = DialogUnitsToPixels(0, 0, kAboutWidthUnits, kAboutHeightUnits);
            RECT frame{0, 0, size.width, size.height};
            ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_STYLE)),
                                 FALSE,
                                 static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
            ::SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left,
                           frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
            HWND child = ::GetWindow(dialog, GW_CHILD);
            for (const FormControl& control : kAboutControls) {
                if (child == nullptr) {
                    break;
                }
                const PixelRect place = control.Pixels();
                ::MoveWindow(child, place.x, place.y, place.width, place.height, FALSE);
                child = ::GetWindow(child, GW_HWNDNEXT);
            }
            // Centred over the main window.
            HWND owner = ::GetWindow(dialog, GW_OWNER);
            RECT ownerRect{};
            RECT own{};
            if (owner != nullptr && ::GetWindowRect(owner, &ownerRect) &&
                ::GetWindowRect(dialog, &own)) {
                const int x = ownerRect.left +
                              ((ownerRect.right - ownerRect.left) - (own.right - own.left)) / 2;
                const int y = ownerRect.top +
                              ((ownerRect.bottom - ownerRect.top) - (own.bottom - own.top)) / 2;
                ::SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            }
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                ::EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            break;
        default:
            break;
    }
    return FALSE;
}

}  // namespace

void ShowAboutBox(HINSTANCE instance, HWND owner) {
    ::DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_ABOUTBOX), owner, AboutProc, 0);
}
