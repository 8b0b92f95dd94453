#include "host/FileChecks.h"

#include "common/TextFromBytes.h"
#include "processor/StateDocumentReader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::String systemReason (int error)
{
    if (error == ENOENT)
        return "no such file";
    return juce::String (std::strerror (error)).toLowerCase();
}

// Why a file that exists cannot be read or replaced as audio or a document, or nothing.
juce::String notARegularFile (const struct stat& status)
{
    if (S_ISDIR (status.st_mode))
        return "it is a folder";
    if (S_ISFIFO (status.st_mode))
        return "it is a FIFO, not a regular file";
    if (S_ISCHR (status.st_mode) || S_ISBLK (status.st_mode))
        return "it is a device, not a regular file";
    if (! S_ISREG (status.st_mode))
        return "it is not a regular file";
    return {};
}

// Why an existing output must not be replaced, or nothing. As cp and rm do: a file the user may
// not write is left alone, and so is one without any write permission, which root's access()
// would pass. In a folder with the sticky bit (like /tmp), only the file's owner may replace it;
// finding that out at the final rename would be too late to keep all outputs consistent.
juce::String whyNotReplaceable (const juce::File& resolved, const struct stat& status)
{
    const auto* path = resolved.getFullPathName().toRawUTF8();
    if ((status.st_mode & 0222) == 0)
        return "it is write-protected";
    if (::access (path, W_OK) != 0)
        return systemReason (errno);

    struct stat folder {};
    const auto user = ::geteuid();
    if (::stat (resolved.getParentDirectory().getFullPathName().toRawUTF8(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0
        && user != 0 && status.st_uid != user && folder.st_uid != user)
        return "it belongs to another user, in a folder where only a file's owner may replace it";
    return {};
}

// Why a path the system called too long is so: a name longer than its folder's file system takes
// (255 bytes on most), or the whole path.
juce::String whyTooLong (const juce::File& file)
{
    const auto nameBytes = (long) file.getFileName().getNumBytesAsUTF8();
    auto limit = ::pathconf (file.getParentDirectory().getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    if (nameBytes > limit)
        return "its name is " + juce::String (nameBytes) + " bytes long; the file system takes at most " + juce::String (limit);
    return systemReason (ENAMETOOLONG);
}

std::optional<juce::File> realPath (const juce::File& file)
{
    char resolved[PATH_MAX];
    if (::realpath (file.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return {};
    return juce::File (Tavlen::textFromBytes (resolved));
}
} // namespace

std::optional<FileChecks::Identity> FileChecks::identify (const juce::File& file)
{
    struct stat status {};
    if (::stat (file.getFullPathName().toRawUTF8(), &status) != 0)
        return {};
    return Identity { status.st_dev, status.st_ino };
}

int FileChecks::openRegularFileForReading (const juce::File& file, juce::String& error, const juce::String& what)
{
    const auto* path = file.getFullPathName().toRawUTF8();
    const auto cannotRead = "cannot read " + (what.isEmpty() ? juce::String() : what + " ") + quoted (file) + ": ";

    // Looked at before opening: opening some devices already does something.
    struct stat status {};
    if (::stat (path, &status) != 0)
    {
        error = cannotRead + systemReason (errno);
        return -1;
    }
    if (const auto reason = notARegularFile (status); reason.isNotEmpty())
    {
        error = cannotRead + reason;
        return -1;
    }

    // Non-blocking, so that a FIFO put there since cannot hang the open; checked once more on the
    // descriptor itself.
    const auto descriptor = ::open (path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
    {
        error = cannotRead + systemReason (errno);
        return -1;
    }

    if (::fstat (descriptor, &status) != 0 || ! S_ISREG (status.st_mode))
    {
        error = cannotRead + (S_ISREG (status.st_mode) ? systemReason (errno) : notARegularFile (status));
        ::close (descriptor);
        return -1;
    }

    ::fcntl (descriptor, F_SETFL, ::fcntl (descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

std::optional<juce::MemoryBlock> FileChecks::readDocumentFile (const juce::File& file, const juce::String& what, juce::String& error)
{
    constexpr auto maximumBytes = (juce::int64) StateDocumentReader::maxDocumentBytes;
    const auto cannotRead = "cannot read " + what + " " + quoted (file) + ": ";
    const auto descriptor = openRegularFileForReading (file, error, what);
    if (descriptor < 0)
        return {};

    const auto tooLarge = cannotRead + "it is " + StateDocumentReader::sizeLimitText();

    // Refused by its size before a byte is read; the reading below still stops at the limit, for
    // a file that grows meanwhile.
    struct stat status {};
    if (::fstat (descriptor, &status) == 0 && status.st_size > maximumBytes)
    {
        error = tooLarge;
        ::close (descriptor);
        return {};
    }

    juce::MemoryBlock bytes;
    char chunk[65536];
    bool failed = false;
    for (;;)
    {
        const auto count = ::read (descriptor, chunk, sizeof (chunk));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            error = cannotRead + systemReason (errno);
            failed = true;
            break;
        }
        if (count == 0)
            break;
        if ((juce::int64) bytes.getSize() + count > maximumBytes)
        {
            error = tooLarge;
            failed = true;
            break;
        }
        bytes.append (chunk, (size_t) count);
    }

    ::close (descriptor);
    if (failed)
        return {};
    return bytes;
}

std::optional<FileChecks::OutputTarget> FileChecks::resolveOutput (const juce::File& file, const juce::String& role, juce::String& error)
{
    OutputTarget target { file, role, {}, {} };
    const auto* path = file.getFullPathName().toRawUTF8();

    struct stat link {};
    if (::lstat (path, &link) != 0)
    {
        if (errno == ENAMETOOLONG)
        {
            error = "cannot write " + quoted (file) + ": " + whyTooLong (file);
            return {};
        }
        const auto missing = errno == ENOENT;
        const auto folder = realPath (file.getParentDirectory());
        if (! missing || ! folder.has_value() || ! folder->isDirectory())
        {
            error = "cannot write " + quoted (file) + ": its folder does not exist";
            return {};
        }
        target.resolved = folder->getChildFile (file.getFileName());
        return target;
    }

    // What is there is replaced by a rename at the end; through a symbolic link, the file it
    // points to is replaced and the link stays.
    struct stat status {};
    if (::stat (path, &status) != 0)
    {
        error = "cannot write " + quoted (file) + ": it is a symbolic link to a file that does not exist";
        return {};
    }
    if (const auto reason = notARegularFile (status); reason.isNotEmpty())
    {
        error = "cannot write " + quoted (file) + ": " + reason;
        return {};
    }

    const auto resolved = realPath (file);
    if (! resolved.has_value())
    {
        error = "cannot write " + quoted (file) + ": " + systemReason (errno);
        return {};
    }

    if (const auto reason = whyNotReplaceable (*resolved, status); reason.isNotEmpty())
    {
        error = "cannot replace " + quoted (file) + ": " + reason;
        return {};
    }
    target.resolved = *resolved;
    target.existing = Identity { status.st_dev, status.st_ino };
    return target;
}

bool FileChecks::checkNoOutputAliases (const std::vector<NamedPath>& inputs, const std::vector<OutputTarget>& outputs, juce::String& error)
{
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        const auto& output = outputs[i];
        auto refuse = [&] (const juce::String& otherRole, const juce::File& other)
        {
            error = "refusing to write " + output.role + " " + quoted (output.given) + ": it is the same file as " + otherRole + " "
                  + quoted (other);
            return false;
        };

        if (output.existing.has_value())
            for (const auto& input : inputs)
                if (identify (input.file) == output.existing)
                    return refuse (input.role, input.file);

        for (size_t j = 0; j < i; ++j)
            if (outputs[j].resolved == output.resolved
                || (outputs[j].existing.has_value() && outputs[j].existing == output.existing))
                return refuse (outputs[j].role, outputs[j].given);
    }
    return true;
}
