// Prints, in UTF-8, the texts of the visible top-level windows whose title
// contains the argument, and of their controls: what a message box or an
// installer's page says, for the checks of the installers under Wine
// (scripts/windows/check-installed.sh).
//   window-texts TITLE
// One line a window: its title, then its controls' texts, tab-separated.
// Exit code 1 when there is no such window.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const std::wstring &text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string result(length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), result.data(), length, nullptr,
                        nullptr);
    return result;
}

std::wstring textOf(HWND window)
{
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), int(text.size())));
    // One line a window: line breaks inside a text become spaces.
    for (wchar_t &c : text) {
        if (c == L'\r' || c == L'\n' || c == L'\t')
            c = L' ';
    }
    return text;
}

struct Search
{
    std::wstring title;
    int found = 0;
};

BOOL CALLBACK printChild(HWND child, LPARAM line)
{
    if (IsWindowVisible(child)) {
        const std::wstring text = textOf(child);
        if (!text.empty())
            *reinterpret_cast<std::wstring *>(line) += L"\t" + text;
    }
    return TRUE;
}

BOOL CALLBACK printWindow(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<Search *>(data);
    const std::wstring title = textOf(window);
    if (!IsWindowVisible(window) || title.find(search->title) == std::wstring::npos)
        return TRUE;
    std::wstring line = title;
    EnumChildWindows(window, printChild, reinterpret_cast<LPARAM>(&line));
    std::printf("%s\n", utf8(line).c_str());
    ++search->found;
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-texts TITLE\n");
        return 2;
    }
    Search search{argv[1]};
    EnumWindows(printWindow, reinterpret_cast<LPARAM>(&search));
    return search.found > 0 ? 0 : 1;
}
