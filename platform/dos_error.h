// DOS error codes as the stand-in PC reports them. Plain DOS errors are the
// codes of interrupt 21h (2 file not found, 5 access denied, ...) and the
// few codes the programs give their own meaning (19 bad name, 21 disk full,
// 23 short read, 27 argument out of range). A critical error, which on the
// PC would have gone to interrupt 24h, is kCritical plus its critical-error
// code (0 write-protected, 2 drive not ready, 10 write fault, 12 general
// failure, ...).
#pragma once

namespace talemo {

namespace dos {
constexpr int kOk = 0;
constexpr int kInvalidFunction = 1;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidHandle = 6;
constexpr int kInsufficientMemory = 8;
constexpr int kInvalidBlock = 9;
constexpr int kInvalidDrive = 15;
constexpr int kNotSameDevice = 17;
constexpr int kNoMoreFiles = 18;
constexpr int kBadName = 19;
constexpr int kNameExists = 20;
constexpr int kDiskFull = 21;
constexpr int kShortRead = 23;
constexpr int kOutOfRange = 27;
constexpr int kLockViolation = 30;
constexpr int kSharingViolation = 31;
constexpr int kOther = 33;
constexpr int kFileExists = 80;

constexpr int kCritical = 0x100;
constexpr int kWriteProtected = 0;
constexpr int kDriveNotReady = 2;
constexpr int kWriteFault = 10;
constexpr int kReadFault = 11;
constexpr int kGeneralFailure = 12;
}  // namespace dos

inline bool IsCriticalError(int error) { return error >= dos::kCritical; }
inline int CriticalCode(int error) { return error - dos::kCritical; }

// The one place where host error numbers become DOS error codes.
int DosErrorFromErrno(int host_errno);
// The same for a failed open, create or change of directory, where a
// missing name is told apart: `directory_exists` says whether the
// directory that should hold it is there (file not found) or not (path
// not found).
int DosErrorOfMissingName(int host_errno, bool directory_exists);
// Whether a failed write means the disk is full, which DOS reports as a
// short count rather than a failed call.
bool IsDiskFull(int host_errno);

// A short English description of a DOS error code, for messages.
const char* DosErrorText(int error);

}  // namespace talemo
