// A stand-in for the simulator, run under Wine by the end-to-end tests: it records how it was
// started and then stays running for a while, so that a test can see what a real il2.exe would
// have been given and can find the running process in /proc.
//
// Built for x86_64-w64-mingw32 as a GUI-subsystem program (no console, like the simulator):
//   x86_64-w64-mingw32-gcc -municode -mwindows -O2 -o il2.exe standin_simulator.c
//
// The record: "launch-<n>.txt" in the folder of the .exe, n = 1, 2, ... the first number not yet
// taken, so launches are numbered in the order they wrote their records (Windows process ids
// repeat from one wineserver to the next). UTF-8, LF line ends. It is written under another
// name first and then renamed, so a file called "launch-<n>.txt" is always whole.
//   cmdline <GetCommandLineW, raw>
//   cwd <GetCurrentDirectoryW>
//   exe <GetModuleFileNameW>
//   argc <count of CommandLineToArgvW>
//   arg <one line per argument of CommandLineToArgvW, argv[0] first>
//   crtargc <count of the C runtime's own split (__wargv)>
//   crtarg <one line per argument of the C runtime's split>
//   acp <GetACP, the ANSI code page>
//   cmdlinea <GetCommandLineA, decoded from the ANSI code page>
//   end
// A carriage return or line feed inside a value is written as \r or \n (a backslash before an
// r or n is not escaped, so such values are ambiguous; command lines under test hold neither).
//
// Staying alive: 8 seconds, or the whole number of seconds in the environment variable
// STANDIN_SECONDS, or else in the file "standin-seconds.txt" beside the .exe (the command line
// belongs to the program under test, so it cannot carry this). It ends earlier once a file
// named "stop" appears beside the .exe.

#include <windows.h>

#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

enum { kDefaultSeconds = 8, kPollMilliseconds = 100 };

// The folder of the running .exe, with its trailing backslash.
static void ExeFolder(wchar_t* folder, DWORD size) {
    DWORD length = GetModuleFileNameW(NULL, folder, size);
    if (length == 0 || length >= size) {
        folder[0] = L'\0';
        return;
    }
    wchar_t* slash = wcsrchr(folder, L'\\');
    if (slash) slash[1] = L'\0';
}

static void Join(wchar_t* out, size_t size, const wchar_t* folder, const wchar_t* name) {
    _snwprintf(out, size, L"%ls%ls", folder, name);
    out[size - 1] = L'\0';
}

static void WriteUtf8(HANDLE file, const wchar_t* text) {
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
    if (bytes <= 1) return;
    char* buffer = malloc((size_t)bytes);
    if (!buffer) return;
    WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, bytes, NULL, NULL);
    DWORD written = 0;
    WriteFile(file, buffer, (DWORD)(bytes - 1), &written, NULL);
    free(buffer);
}

// "key value\n", with line breaks in the value escaped so that one value stays one line.
static void WriteField(HANDLE file, const wchar_t* key, const wchar_t* value) {
    WriteUtf8(file, key);
    WriteUtf8(file, L" ");
    for (const wchar_t* c = value; *c; ++c) {
        wchar_t one[2] = {*c, L'\0'};
        WriteUtf8(file, *c == L'\n' ? L"\\n" : *c == L'\r' ? L"\\r" : one);
    }
    WriteUtf8(file, L"\n");
}

static void WriteNumber(HANDLE file, const wchar_t* key, long value) {
    wchar_t text[32];
    _snwprintf(text, 32, L"%ld", value);
    text[31] = L'\0';
    WriteField(file, key, text);
}

static void WriteRecord(const wchar_t* folder) {
    wchar_t temporary[MAX_PATH * 2], name[64];
    _snwprintf(name, 64, L"writing-%lu.tmp", (unsigned long)GetCurrentProcessId());
    name[63] = L'\0';
    Join(temporary, MAX_PATH * 2, folder, name);

    HANDLE file =
        CreateFileW(temporary, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return;

    const wchar_t* commandLine = GetCommandLineW();
    WriteField(file, L"cmdline", commandLine);

    wchar_t current[MAX_PATH * 2] = L"";
    GetCurrentDirectoryW(MAX_PATH * 2, current);
    WriteField(file, L"cwd", current);

    wchar_t exe[MAX_PATH * 2] = L"";
    GetModuleFileNameW(NULL, exe, MAX_PATH * 2);
    WriteField(file, L"exe", exe);

    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(commandLine, &count);
    WriteNumber(file, L"argc", arguments ? count : -1);
    for (int i = 0; arguments && i < count; ++i)
        WriteField(file, L"arg", arguments[i]);
    LocalFree(arguments);

    WriteNumber(file, L"crtargc", __argc);
    for (int i = 0; __wargv && i < __argc; ++i)
        WriteField(file, L"crtarg", __wargv[i]);

    // The simulator itself reads the ANSI command line, in the code page Wine derives from the
    // locale; characters that code page lacks arrive as '?'.
    WriteNumber(file, L"acp", (long)GetACP());
    const char* ansi = GetCommandLineA();
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi, -1, NULL, 0);
    wchar_t* decoded = length > 0 ? malloc(sizeof(wchar_t) * (size_t)length) : NULL;
    if (decoded && MultiByteToWideChar(CP_ACP, 0, ansi, -1, decoded, length) > 0)
        WriteField(file, L"cmdlinea", decoded);
    free(decoded);

    WriteUtf8(file, L"end\n");
    CloseHandle(file);
    // Without MOVEFILE_REPLACE_EXISTING the rename fails when the number is taken.
    for (int number = 1; number < 100000; ++number) {
        wchar_t final[MAX_PATH * 2];
        _snwprintf(name, 64, L"launch-%d.txt", number);
        name[63] = L'\0';
        Join(final, MAX_PATH * 2, folder, name);
        if (MoveFileExW(temporary, final, 0)) return;
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    DeleteFileW(temporary);
}

static long SecondsFromText(const wchar_t* text) {
    wchar_t* end = NULL;
    long seconds = wcstol(text, &end, 10);
    return end != text && seconds >= 0 ? seconds : -1;
}

static long SecondsToStay(const wchar_t* folder) {
    wchar_t text[32];
    DWORD length = GetEnvironmentVariableW(L"STANDIN_SECONDS", text, 32);
    if (length > 0 && length < 32) {
        long seconds = SecondsFromText(text);
        if (seconds >= 0) return seconds;
    }
    wchar_t path[MAX_PATH * 2];
    Join(path, MAX_PATH * 2, folder, L"standin-seconds.txt");
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return kDefaultSeconds;
    char bytes[32] = "";
    DWORD read = 0;
    ReadFile(file, bytes, sizeof bytes - 1, &read, NULL);
    CloseHandle(file);
    bytes[read] = '\0';
    MultiByteToWideChar(CP_UTF8, 0, bytes, -1, text, 32);
    long seconds = SecondsFromText(text);
    return seconds >= 0 ? seconds : kDefaultSeconds;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
    wchar_t folder[MAX_PATH * 2];
    ExeFolder(folder, MAX_PATH * 2);
    WriteRecord(folder);

    wchar_t stop[MAX_PATH * 2];
    Join(stop, MAX_PATH * 2, folder, L"stop");
    const ULONGLONG until = GetTickCount64() + (ULONGLONG)SecondsToStay(folder) * 1000;
    while (GetTickCount64() < until) {
        if (GetFileAttributesW(stop) != INVALID_FILE_ATTRIBUTES) break;
        Sleep(kPollMilliseconds);
    }
    return 0;
}
