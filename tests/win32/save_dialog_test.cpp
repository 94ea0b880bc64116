#include "app/win32/save_dialog.h"
#include "text/unicode_text.h"

#include <commctrl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace linkstow {
namespace {

constexpr const wchar_t* kTitle = L"Link Stow - Save In New Folder";

std::string utf8(std::wstring_view text) { return unicode::toUtf8(text); }

std::wstring textOf(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring classOf(HWND window)
{
    wchar_t name[64] {};
    GetClassNameW(window, name, 64);
    return name;
}

// A question box of the dialog (Yes, No) is told by its Yes button, whatever its caption.
bool isQuestion(HWND window) { return GetDlgItem(window, IDYES) != nullptr; }

HWND visibleQuestionOfThread()
{
    HWND question = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            if (!IsWindowVisible(window) || !isQuestion(window))
                return TRUE;
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&question));
    return question;
}

HWND visibleWindowOfThread(const std::wstring& caption)
{
    std::pair<std::wstring, HWND> sought { caption, nullptr };
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            auto& [text, match] = *reinterpret_cast<std::pair<std::wstring, HWND>*>(found);
            if (!IsWindowVisible(window) || textOf(window) != text || isQuestion(window))
                return TRUE;
            match = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&sought));
    return sought.second;
}

// The first visible descendant of a class: the name box is the dialog's only edit box, the
// folder's items its only list.
HWND descendantOfClass(HWND dialog, const std::wstring& className)
{
    std::pair<std::wstring, HWND> sought { className, nullptr };
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM found) {
            auto& [wanted, match] = *reinterpret_cast<std::pair<std::wstring, HWND>*>(found);
            if (!IsWindowVisible(child) || classOf(child) != wanted)
                return TRUE;
            match = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&sought));
    return sought.second;
}

// A person at the dialog, driven by a timer inside its loop: opens a subfolder from the list
// without typing (when one is named), types a name (when one is given) and presses Save; an error
// box is noted and closed, a question whether to replace is noted and answered, and a dialog
// still up after that is cancelled.
struct Person
{
    std::wstring typed;
    std::wstring subfolder;
    bool answersReplace = false;
    bool replaceAsked = false;
    enum class Step
    {
        Navigate,
        Confirm,
        Look,
        Done
    } step
        = Step::Navigate;
    bool errorSeen = false;
    bool stayedUp = false;
};
thread_local Person t_person;

Person typing(const std::wstring& name)
{
    Person person;
    person.typed = name;
    return person;
}

// Selects the item and presses Enter in the list, as a double click opens it.
void openFromList(HWND dialog, const std::wstring& item)
{
    const HWND list = descendantOfClass(dialog, WC_LISTVIEWW);
    ASSERT_NE(list, nullptr);
    LVFINDINFOW find {};
    find.flags = LVFI_STRING;
    find.psz = item.c_str();
    const auto index = SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find));
    ASSERT_GE(index, 0) << "the list shows the subfolder";
    LVITEMW state {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&state));
    SetFocus(list);
    SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageW(list, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001));
}

void CALLBACK actAtTheDialog(HWND, UINT, UINT_PTR, DWORD)
{
    Person& person = t_person;
    if (const HWND box = visibleWindowOfThread(L"Error")) {
        person.errorSeen = true;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
    }
    if (const HWND question = visibleQuestionOfThread()) {
        person.replaceAsked = true;
        PostMessageW(question, WM_COMMAND, person.answersReplace ? IDYES : IDNO, 0);
        return;
    }
    const HWND dialog = visibleWindowOfThread(kTitle);
    if (dialog == nullptr)
        return;
    switch (person.step) {
    case Person::Step::Navigate:
        if (!person.subfolder.empty())
            openFromList(dialog, person.subfolder);
        person.step = Person::Step::Confirm;
        return;
    case Person::Step::Confirm:
        if (!person.typed.empty())
            SetWindowTextW(descendantOfClass(dialog, L"Edit"), person.typed.c_str());
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        person.step = Person::Step::Look;
        return;
    case Person::Step::Look:
        person.stayedUp = true;
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        person.step = Person::Step::Done;
        return;
    case Person::Step::Done:
        return;
    }
}

std::optional<std::wstring> askAsPerson(SaveDialogKind kind, const std::wstring& preset, const std::wstring& folder,
                                        Person person)
{
    t_person = std::move(person);
    const UINT_PTR timer = SetTimer(nullptr, 0, 150, actAtTheDialog);
    const std::optional<std::string> chosen = Win32SaveDialog(nullptr, kind).execute(utf8(preset), utf8(folder));
    KillTimer(nullptr, timer);
    if (!chosen)
        return std::nullopt;
    return unicode::toUtf16<wchar_t>(*chosen);
}

// A folder of exactly the given length in UTF-16 units, in parts a folder name may have, on the
// drive's top level so that short ones can be made as well.
class ExactFolder
{
public:
    explicit ExactFolder(size_t units)
        : m_top(L"C:\\l" + std::to_wstring(10 + GetCurrentProcessId() % 90))
    {
        std::filesystem::remove_all(m_top);
        std::wstring path = m_top;
        while (path.size() < units) {
            const size_t room = units - path.size() - 1;
            size_t part = std::min<size_t>(60, room);
            if (room - part == 1)
                --part; // a separator alone cannot end the path
            path += L"\\" + std::wstring(part, L'f');
        }
        m_path = path;
        std::filesystem::create_directories(m_path);
    }
    ~ExactFolder()
    {
        std::error_code ignored;
        SetCurrentDirectoryW(L"C:\\");
        std::filesystem::remove_all(m_top, ignored);
    }
    ExactFolder(const ExactFolder&) = delete;
    ExactFolder& operator=(const ExactFolder&) = delete;

    const std::wstring& path() const { return m_path; }
    std::wstring file(const std::wstring& name) const { return m_path + L"\\" + name; }

private:
    std::wstring m_top;
    std::wstring m_path;
};

std::string contentOf(const std::wstring& path)
{
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string describe(SaveDialogKind kind)
{
    return kind == SaveDialogKind::Modern ? "the common item dialog" : "the classic dialog";
}

class SaveDialogAsked : public ::testing::TestWithParam<SaveDialogKind>
{
protected:
    // The typed name either comes back exactly as shown, with the default extension, or gets the
    // error box while the dialog stays up; whatever happens, the program lives on.
    static void expectSavedExactlyOrRefused(const ExactFolder& folder, const std::wstring& typed)
    {
        const std::wstring path = folder.file(typed);
        const std::wstring expected = path.ends_with(L".url") ? path : path + L".url";
        const bool fits = expected.size() < MAX_PATH;
        const std::optional<std::wstring> chosen = askAsPerson(GetParam(), L"Preset.url", folder.path(), typing(typed));
        if (fits) {
            EXPECT_EQ(chosen, std::optional<std::wstring>(expected));
            EXPECT_FALSE(t_person.errorSeen);
        } else {
            EXPECT_FALSE(chosen.has_value()) << utf8(*chosen);
            EXPECT_TRUE(t_person.errorSeen) << "the error box";
            EXPECT_TRUE(t_person.stayedUp) << "the dialog stays up for another name";
        }
    }
};

TEST_P(SaveDialogAsked, ALongTypedNameIsSavedExactlyOrRefusedWhileTheDialogIsUp)
{
    const ExactFolder folder(6);
    for (const size_t units :
         { 240U, 248U, 249U, 251U, 252U, 254U, 256U, 257U, 259U, 261U, 265U, 270U, 280U, 300U, 400U }) {
        SCOPED_TRACE(describe(GetParam()) + ", a name of " + std::to_string(units) + " units");
        expectSavedExactlyOrRefused(folder, std::wstring(units, L'n'));
    }
    SCOPED_TRACE("with the extension typed");
    expectSavedExactlyOrRefused(folder, std::wstring(248, L'n') + L".url");
    expectSavedExactlyOrRefused(folder, std::wstring(249, L'n') + L".url");
}

TEST_P(SaveDialogAsked, ANameInADeepFolderIsSavedExactlyOrRefusedWhileTheDialogIsUp)
{
    struct Row
    {
        size_t folder;
        size_t name;
    };
    for (const Row row :
         { Row { 200, 54 }, Row { 200, 55 }, Row { 202, 52 }, Row { 202, 53 }, Row { 202, 61 }, Row { 202, 63 },
           Row { 230, 24 }, Row { 230, 25 }, Row { 251, 3 }, Row { 251, 4 }, Row { 251, 12 } }) {
        SCOPED_TRACE(describe(GetParam()) + ", a folder of " + std::to_string(row.folder) + " units, a name of "
                     + std::to_string(row.name));
        const ExactFolder folder(row.folder);
        expectSavedExactlyOrRefused(folder, std::wstring(row.name, L'n'));
    }
}

// A name with a character Windows forbids is one name the program cannot save: it never becomes
// another name, nor replaces another shortcut.
TEST_P(SaveDialogAsked, EachForbiddenCharacterTypedGetsTheErrorBoxAndNoOtherFileIsTouched)
{
    const ExactFolder folder(40);
    std::ofstream(std::filesystem::path(folder.file(L"2024.url")), std::ios::binary) << "kept";
    for (const std::wstring typed : { L"report\"2024", L"new\"2024", L"\"2024\"", L"a<2024", L"a>2024", L"a:2024",
                                      L"C:2024", L"a/2024", L"a|2024", L"a?2024", L"a*2024", L"a\t2024",
                                      L"a\x1F"
                                      L"2024",
                                      L"NUL", L"com1", L"AUX.url", L"lpt9.txt" }) {
        SCOPED_TRACE(describe(GetParam()) + ", typed " + utf8(typed));
        const std::optional<std::wstring> chosen = askAsPerson(GetParam(), L"Preset.url", folder.path(), typing(typed));
        EXPECT_FALSE(chosen.has_value()) << utf8(*chosen);
        EXPECT_TRUE(t_person.errorSeen);
        EXPECT_TRUE(t_person.stayedUp);
        EXPECT_EQ(contentOf(folder.file(L"2024.url")), "kept");
    }
    SCOPED_TRACE("a backslash leads into a subfolder");
    std::filesystem::create_directory(std::filesystem::path(folder.file(L"sub")));
    EXPECT_EQ(askAsPerson(GetParam(), L"Preset.url", folder.path(), typing(L"sub\\2024")),
              std::optional<std::wstring>(folder.file(L"sub\\2024.url")));
}

// Nothing typed: the preset fits the folder the dialog opens in, and a subfolder opened from the
// list leaves it too long; the dialog refuses it and stays, and a preset that fits still saves.
TEST_P(SaveDialogAsked, ThePresetInASubfolderOpenedFromTheListIsSavedExactlyOrRefused)
{
    const ExactFolder folder(6);
    std::filesystem::create_directory(std::filesystem::path(folder.file(L"sub")));
    const std::wstring longest(MAX_PATH - 1 - folder.path().size() - 1 - 4, L'p');
    SCOPED_TRACE(describe(GetParam()));
    Person person;
    person.subfolder = L"sub";
    EXPECT_FALSE(askAsPerson(GetParam(), longest + L".url", folder.path(), person).has_value());
    EXPECT_TRUE(t_person.errorSeen);
    EXPECT_TRUE(t_person.stayedUp);
    EXPECT_EQ(askAsPerson(GetParam(), L"Short.url", folder.path(), person),
              std::optional<std::wstring>(folder.file(L"sub\\Short.url")));
    EXPECT_EQ(askAsPerson(GetParam(), longest + L".url", folder.path(), Person {}),
              std::optional<std::wstring>(folder.file(longest + L".url")))
        << "the longest preset saves where it was made for";
}

// In a drive's root a path of 259 units can hold a name of more than the 255 units one name may
// have: such a name is refused while the dialog is up, as a path too long is.
TEST_P(SaveDialogAsked, ANameOverTheLongestNameIsRefusedWhileTheDialogIsUp)
{
    SCOPED_TRACE(describe(GetParam()));
    EXPECT_EQ(askAsPerson(GetParam(), L"Preset.url", L"C:\\", typing(std::wstring(251, L'n'))),
              std::optional<std::wstring>(L"C:\\" + std::wstring(251, L'n') + L".url"));
    EXPECT_FALSE(t_person.errorSeen);
    for (const size_t units : { 252U, 255U }) {
        EXPECT_FALSE(askAsPerson(GetParam(), L"Preset.url", L"C:\\", typing(std::wstring(units, L'n'))).has_value());
        EXPECT_TRUE(t_person.errorSeen);
        EXPECT_TRUE(t_person.stayedUp);
    }
}

// The extension is added by the program's rule, to a name without one: EXISTS.URL names exists.url,
// so the dialog asks before it replaces it, and a capital extension is not doubled.
TEST_P(SaveDialogAsked, ANameEndingInTheExtensionInCapitalsIsThatName)
{
    const ExactFolder folder(40);
    SCOPED_TRACE(describe(GetParam()));
    EXPECT_EQ(askAsPerson(GetParam(), L"Preset.url", folder.path(), typing(L"NEW.URL")),
              std::optional<std::wstring>(folder.file(L"NEW.URL")));
    std::ofstream(std::filesystem::path(folder.file(L"exists.url")), std::ios::binary) << "kept";
    Person person = typing(L"EXISTS.URL");
    person.answersReplace = true;
    EXPECT_EQ(askAsPerson(GetParam(), L"Preset.url", folder.path(), person),
              std::optional<std::wstring>(folder.file(L"EXISTS.URL")));
    EXPECT_TRUE(t_person.replaceAsked) << "the dialog asked before replacing exists.url";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, SaveDialogAsked, ::testing::Values(SaveDialogKind::Modern, SaveDialogKind::Classic),
                         [](const ::testing::TestParamInfo<SaveDialogKind>& info) {
                             return info.param == SaveDialogKind::Modern ? "Modern" : "Classic";
                         });

struct PathRow
{
    const char* name;
    std::wstring folder;
    std::wstring typed;
    bool refused;
};

// Without a dialog: what the check says of names in folders that need not exist.
TEST(TypedNameCheck, RefusesWhatCannotBeSavedAsShown)
{
    const std::wstring folder = L"C:\\Out";
    for (const PathRow& row : {
             PathRow { "an ordinary name", folder, L"News", false },
             PathRow { "nothing typed", folder, L"", false },
             PathRow { "the longest name with its extension", folder, std::wstring(248, L'n'), false },
             PathRow { "one more", folder, std::wstring(249, L'n'), true },
             PathRow { "a whole path", folder, L"D:\\Elsewhere\\News", false },
             PathRow { "a whole path too long", folder, L"D:\\" + std::wstring(256, L'n'), true },
             PathRow { "from the folder's drive root", folder, L"\\News", false },
             PathRow { "a share", folder, L"\\\\server\\share\\News", false },
             PathRow { "a colon after a name", folder, L"a:b", true },
             PathRow { "a drive without its backslash", folder, L"C:News", true },
             PathRow { "a quote", folder, L"report\"2024", true },
             PathRow { "a slash", folder, L"a/b", true },
             PathRow { "the long-path prefix", folder, L"\\\\?\\C:\\News", true },
             PathRow { "a device", folder, L"sub\\CON.txt", true },
             PathRow { "a device's name inside a word", folder, L"CONSOLE", false },
             PathRow { "a surrogate pair counts two", folder, std::wstring(246, L'n') + L"\U0001F389", false },
             PathRow { "and one more", folder, std::wstring(247, L'n') + L"\U0001F389", true },
             PathRow { "the longest name of a drive's root", L"C:\\", std::wstring(251, L'n'), false },
             PathRow { "a name of 256 units with its extension", L"C:\\", std::wstring(252, L'n'), true },
             PathRow { "the extension typed in capitals", folder, std::wstring(248, L'n') + L".URL", false },
         }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(refusesTypedName(row.folder, row.typed), row.refused);
    }
}

} // namespace
} // namespace linkstow
