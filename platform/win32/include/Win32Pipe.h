// Windows named pipes, as a client opens them, over Unix domain sockets.
//
// A pipe "\\.\pipe\NAME" is the AF_UNIX SOCK_SEQPACKET socket NAME in the
// user's pipe folder: $YDWIN32_PIPE_DIR when set, else
// $XDG_RUNTIME_DIR/ydpipes, else /tmp/ydpipes-<uid>. The folder is made with
// mode 0700 and refused when it is a link, another user's, or open to
// others. One message of the server is one record of the socket, so a reply
// arrives in one read as it does on a message pipe.
//
// The peer of every connection must run as the same user (SO_PEERCRED);
// another user's server is refused with ERROR_ACCESS_DENIED before anything
// is written to it.
//
// Overlapped reads and writes run on the caller's thread: the operation is
// tried at once and, when it cannot finish yet, left pending on its event;
// WaitForSingleObject drives it with poll until the time-out. CancelIoEx
// drops a pending operation; GetOverlappedResult then fails with
// ERROR_OPERATION_ABORTED.
//
// A test host may cap every wait (WaitNamedPipeW, WaitForSingleObject) with
// $YDWIN32_PIPE_WAIT_MS, a positive number of milliseconds, so that the
// time-outs of a silent or busy peer come quickly; callers still ask for
// their own times.
#pragma once

#include <cstdint>
#include <string>


using HANDLE = void*;
using BOOL = int32_t;
using DWORD = uint32_t;

struct OVERLAPPED {
  uintptr_t Internal = 0;      // the status of the operation
  uintptr_t InternalHigh = 0;  // the bytes transferred
  DWORD Offset = 0;
  DWORD OffsetHigh = 0;
  HANDLE hEvent = nullptr;
};

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(intptr_t(-1));

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000u;

inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

inline constexpr uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr uint32_t ERROR_BROKEN_PIPE = 109;
inline constexpr uint32_t ERROR_SEM_TIMEOUT = 121;
inline constexpr uint32_t ERROR_INVALID_NAME = 123;
inline constexpr uint32_t ERROR_PIPE_BUSY = 231;
inline constexpr uint32_t ERROR_MORE_DATA = 234;
inline constexpr uint32_t ERROR_OPERATION_ABORTED = 995;
inline constexpr uint32_t ERROR_IO_INCOMPLETE = 996;
inline constexpr uint32_t ERROR_IO_PENDING = 997;

// Only pipe names open; anything else fails with ERROR_FILE_NOT_FOUND. A
// pipe whose server does not run fails with ERROR_FILE_NOT_FOUND, one whose
// server has no free instance with ERROR_PIPE_BUSY.
HANDLE CreateFileW(const char16_t* name, DWORD access, DWORD shareMode, void* security, DWORD disposition,
                   DWORD flags, HANDLE templateFile);
// Waits until the pipe has a free instance (the connection made then is the
// one the next CreateFileW of the name on this thread gets); FALSE with
// ERROR_SEM_TIMEOUT when the time passed, ERROR_FILE_NOT_FOUND when there
// is no such pipe.
BOOL WaitNamedPipeW(const char16_t* name, DWORD milliseconds);
HANDLE CreateEventW(void* security, BOOL manualReset, BOOL initialState, const char16_t* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, OVERLAPPED* overlapped);
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, OVERLAPPED* overlapped);
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
BOOL CancelIoEx(HANDLE file, OVERLAPPED* overlapped);
BOOL GetOverlappedResult(HANDLE file, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait);
BOOL CloseHandle(HANDLE object);

namespace ydwin32 {
// The socket behind a pipe name ("\\.\pipe\NAME"), empty when the name is
// no pipe name or holds characters other than letters, digits, '.', '_'
// and '-'. The folder is not made.
std::string PipeSocketPath(const std::u16string& pipeName);
// The user's pipe folder, made when missing; empty (and errno set) when it
// cannot be made or is unsafe (a link, another user's, open to others).
std::string PipeFolder();
// Handles of this thread's pipes and events still open (for tests).
int OpenPipeHandles();
// The milliseconds this thread's last wait asked for (for tests).
DWORD LastPipeWaitAsked();
}  // namespace ydwin32
