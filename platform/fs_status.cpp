/*
 * Turns a failed status into text that a person can act on. Explain and ExplainRead choose an
 * advice by the status's error, the second through ReadAdvice, and pass it to Explained, which
 * puts the reason in front of it. The reason is the system's own text when the status carries a
 * system code, and Describe's otherwise, so the advice follows the error even where the wording
 * comes from the system. No state is kept. A new FsError value needs a case in both Describe and
 * Advice, but one in ReadAdvice only where a reader needs other words.
 */
#include "platform/fs_status.h"

#include "platform/native_fs.h"

namespace tolvaner::platform {

// Returns string literals, so the caller may keep the pointer and must not free it.
const char* Describe(FsError error) {
    // Having no default label lets a compiler warn when an FsError value is added without a case
    // here.
    switch (error) {
        case FsError::None:
            return "no error";
        case FsError::InvalidPath:
            return "invalid path";
        case FsError::NotFound:
            return "not found";
        case FsError::NotAFolder:
            return "not a folder";
        case FsError::AccessDenied:
            return "access denied";
        case FsError::ReadOnly:
            return "read-only file";
        case FsError::AlreadyExists:
            return "already exists";
        case FsError::NotEmpty:
            return "folder not empty";
        case FsError::InUse:
            return "folder in use as the current directory";
        case FsError::NoSpace:
            return "no space left on the device";
        case FsError::TooLarge:
            return "file too large";
        case FsError::NoMemory:
            return "not enough memory";
        case FsError::NotAFile:
            return "not a regular file";
        case FsError::IsAFolder:
            return "a folder, not a file";
        case FsError::Changed:
            return "it changed while it was read";
        case FsError::CannotKeep:
            return "the file's owner, group or attributes cannot be kept";
        case FsError::NotTheFileRead:
            return "the name no longer leads to the file as it was read: it was moved, replaced, "
                   "changed or made a link while the run had it";
        case FsError::Refused:
            return "the file found there must not be replaced";
        case FsError::LinkLoop:
            return "too many levels of symbolic links";
        case FsError::UntrustedLink:
            return "a symbolic link of another user in a folder that everyone may write";
        case FsError::Busy:
            return "held by the system";
        case FsError::Io:
            return "input/output error";
    }
    // Reached only by a number outside the enumerators, such as one cast from an int.
    return "unknown error";
}

namespace {

// What the user can do, by the kind of failure.
const char* Advice(FsError error) {
    // Written for someone saving a file; ReadAdvice replaces the answers that would mislead a
    // reader. The texts have no closing full stop because Explained sets them in parentheses.
    switch (error) {
        case FsError::None:
            // Empty rather than null, since Explained looks at the first character to decide
            // whether to add the parentheses.
            return "";
        case FsError::InvalidPath:
            return "choose a shorter name, or one without characters the system refuses";
        case FsError::NotFound:
            // Speaks of the folder, because a replace creates a destination file that is missing;
            // what cannot be found when writing is the way to it.
            return "check that the folder exists";
        case FsError::NotAFolder:
            return "a part of the path is a file, not a folder";
        case FsError::AccessDenied:
            return "you may not write there: choose another folder, or ask the owner of the "
                   "folder or file for the right";
        case FsError::ReadOnly:
            return "the file is read-only: make it writable to replace it";
        case FsError::AlreadyExists:
            return "remove or rename what is in the way";
        case FsError::NotEmpty:
            return "empty the folder first";
        case FsError::InUse:
            return "close the program that holds it open";
        case FsError::NoSpace:
            return "free space or remove files on the device; its table of files may be full";
        case FsError::TooLarge:
            return "the file is larger than the program can hold or the size limit allows";
        case FsError::NoMemory:
            return "the program could not get the memory to hold the file: close other "
                   "programs or raise the memory limit, then run it again";
        case FsError::NotAFile:
            return "only regular files are read and replaced";
        case FsError::IsAFolder:
            return "name the drawing files in it";
        case FsError::Changed:
            return "another program is writing it: run again when that program has finished";
        case FsError::CannotKeep:
            return "the file belongs to another user or carries attributes you may not set, "
                   "and a copy written by you would change them: let its owner run the "
                   "program, or write the result to another folder";
        case FsError::NotTheFileRead:
            return "nothing was replaced; run the program again on the file as it is now";
        case FsError::Refused:
            return "nothing was replaced";
        case FsError::LinkLoop:
            return "the symbolic links on the way lead round in a loop, or through too many "
                   "links: check where they lead";
        case FsError::UntrustedLink:
            return "such a link is followed only by its owner or the folder's owner, as the "
                   "system follows it, since anyone may have put it there: name the file it "
                   "leads to instead";
        case FsError::Busy:
            return "it is a mount point (a file or folder mounted over, as a bind mount is), "
                   "which cannot be replaced or removed while it is mounted: write the result "
                   "elsewhere, or unmount it first";
        case FsError::Io:
            return "the device reported an error: check it";
    }
    return "";
}

// What a reader can do, where it differs from the writer's advice.
const char* ReadAdvice(FsError error) {
    // Only two errors differ for a reader: NotFound points at the file's own name as well as its
    // folder, and AccessDenied speaks of the right to read and does not suggest another folder.
    switch (error) {
        case FsError::NotFound:
            return "check the file's name and folder";
        case FsError::AccessDenied:
            return "you may not read it: ask the owner of the file or its folder for the right";
        // Everything else shares the writer's advice, so a value added to Advice is covered here
        // without a change.
        default:
            return Advice(error);
    }
}

// A status of ReadOnly with system code 0 gives "read-only file (the file is read-only: make it
// writable to replace it)". With a nonzero code the part before the parentheses is the system's
// text instead, and the advice stays the same. advice must not be null, as its first character is
// read.
std::string Explained(const FsStatus& status, const char* advice) {
    std::string text = status.systemCode != 0 ? native::SystemErrorText(status.systemCode)
                                              : Describe(status.error);
    // The std::string around the opening text is needed: two char pointers cannot be joined with
    // +.
    if (*advice != '\0') text += std::string(" (") + advice + ")";
    return text;
}

}  // namespace

std::string Explain(const FsStatus& status) { return Explained(status, Advice(status.error)); }

// For a file that was to be read; a NotFound passed to Explain instead would advise about the
// folder only.
std::string ExplainRead(const FsStatus& status) {
    return Explained(status, ReadAdvice(status.error));
}

}  // namespace tolvaner::platform
