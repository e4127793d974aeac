// Host error numbers to DOS error codes, and their descriptions.
#include <cerrno>

#include "platform/dos_error.h"

namespace talemo {

// Folds many host errors into few DOS codes, so an errno cannot be got back from the result.
// Errors of the medium or the drive come back as dos::kCritical plus a code, which DosErrorText
// takes apart again; an errno not listed becomes dos::kOther.
int DosErrorFromErrno(int host_errno) {
  switch (host_errno) {
    case 0: return dos::kOk;
    case ENOENT: return dos::kFileNotFound;
    case ENOTDIR: return dos::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return dos::kAccessDenied;
    case EMFILE:
    case ENFILE: return dos::kTooManyOpenFiles;
    case EBADF: return dos::kInvalidHandle;
    case ENOMEM: return dos::kInsufficientMemory;
    case EXDEV: return dos::kNotSameDevice;
    case EEXIST:
    case ENOTEMPTY: return dos::kNameExists;
    // The same three errors as in IsDiskFull, and the two lists have to stay alike:
    // HostDosFiles::Write asks IsDiskFull first and reports a short write instead of this code.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return dos::kDiskFull;
    case ENAMETOOLONG:
    case EINVAL: return dos::kOutOfRange;
    case EAGAIN: return dos::kLockViolation;
    case EBUSY:
    case ETXTBSY: return dos::kSharingViolation;
    case EROFS: return dos::kCritical + dos::kWriteProtected;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return dos::kCritical + dos::kDriveNotReady;
    case EIO: return dos::kCritical + dos::kGeneralFailure;
    default: return dos::kOther;
  }
}

// The host says ENOENT both for a missing file and for a missing directory on the way to it, while
// DOS has a code for each. For "a/b.txt" the result is kPathNotFound when "a" is missing and
// kFileNotFound when only "b.txt" is.
int DosErrorOfMissingName(int host_errno, bool directory_exists) {
  if (host_errno == ENOENT && !directory_exists) return dos::kPathNotFound;
  return DosErrorFromErrno(host_errno);
}

bool IsDiskFull(int host_errno) {
  return host_errno == ENOSPC || host_errno == EDQUOT || host_errno == EFBIG;
}

// The texts are string literals, so the caller frees nothing and may keep the pointer.
const char* DosErrorText(int error) {
  if (IsCriticalError(error)) {
    switch (CriticalCode(error)) {
      case dos::kWriteProtected: return "the disk is write-protected";
      case dos::kDriveNotReady: return "the drive is not ready";
      case dos::kWriteFault: return "write fault";
      case dos::kReadFault: return "read fault";
      // The general failure made from EIO has no case of its own and ends here.
      default: return "input/output error";
    }
  }
  switch (error) {
    case dos::kOk: return "no error";
    case dos::kInvalidFunction: return "invalid function";
    case dos::kFileNotFound: return "file not found";
    case dos::kPathNotFound: return "path not found";
    case dos::kTooManyOpenFiles: return "too many open files";
    case dos::kAccessDenied: return "access denied";
    case dos::kInvalidHandle: return "invalid handle";
    case dos::kInsufficientMemory: return "not enough memory";
    case dos::kInvalidDrive: return "invalid drive";
    case dos::kNotSameDevice: return "not the same device";
    case dos::kNoMoreFiles: return "no more files";
    case dos::kBadName: return "the name is empty or too long";
    case dos::kNameExists: return "the name already exists";
    case dos::kFileExists: return "a file of that name exists (a link is never followed)";
    case dos::kDiskFull: return "the disk is full";
    case dos::kShortRead: return "unexpected end of file";
    case dos::kOutOfRange: return "argument out of range";
    case dos::kLockViolation: return "lock violation";
    case dos::kSharingViolation: return "sharing violation";
    // dos::kOther ends here too.
    default: return "unexpected error";
  }
}

}  // namespace talemo
