#pragma once

#include <string>
#include <windows.h>

namespace linkstow {

// Another program that takes the clipboard with text it renders only when asked, and then does
// not answer until released (tests/win32/silent_clipboard_owner.cpp); it then renders its text.
class SilentClipboardOwner
{
public:
    explicit SilentClipboardOwner(const std::wstring& lateText)
    {
        const std::wstring tag = std::to_wstring(GetCurrentProcessId());
        const std::wstring readyName = L"LinkStowSilentOwnerReady" + tag;
        const std::wstring releaseName = L"LinkStowSilentOwnerRelease" + tag;
        m_ready = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
        m_release = CreateEventW(nullptr, TRUE, FALSE, releaseName.c_str());
        std::wstring command = L"\"" + program() + L"\" " + readyName + L" " + releaseName + L" \"" + lateText + L"\"";
        STARTUPINFOW startup {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process {};
        if (m_ready == nullptr || m_release == nullptr
            || !CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process))
            return;
        CloseHandle(process.hThread);
        m_process = process.hProcess;
        m_started = WaitForSingleObject(m_ready, 20000) == WAIT_OBJECT_0;
    }
    ~SilentClipboardOwner()
    {
        release();
        if (m_process != nullptr && WaitForSingleObject(m_process, 10000) != WAIT_OBJECT_0)
            TerminateProcess(m_process, 1);
        for (HANDLE handle : { m_process, m_ready, m_release }) {
            if (handle != nullptr)
                CloseHandle(handle);
        }
    }
    SilentClipboardOwner(const SilentClipboardOwner&) = delete;
    SilentClipboardOwner& operator=(const SilentClipboardOwner&) = delete;

    bool started() const { return m_started; }
    // From now on it answers, with the text it was given.
    void release() const
    {
        if (m_release != nullptr)
            SetEvent(m_release);
    }
    // Released, it answers and ends a second later.
    bool waitForEnd() const { return m_process != nullptr && WaitForSingleObject(m_process, 10000) == WAIT_OBJECT_0; }
    // Not yet released, and still running: whoever asked it for the text has had no answer.
    bool stillSilent() const
    {
        return WaitForSingleObject(m_release, 0) == WAIT_TIMEOUT && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
    }

private:
    // Beside the running test program, or in the folder above it.
    static std::wstring program()
    {
        wchar_t path[MAX_PATH] {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring folder(path);
        folder.resize(folder.rfind(L'\\') + 1);
        const std::wstring name = L"silent_clipboard_owner.exe";
        if (GetFileAttributesW((folder + name).c_str()) != INVALID_FILE_ATTRIBUTES)
            return folder + name;
        return folder + L"..\\" + name;
    }

    HANDLE m_ready = nullptr;
    HANDLE m_release = nullptr;
    HANDLE m_process = nullptr;
    bool m_started = false;
};

} // namespace linkstow
