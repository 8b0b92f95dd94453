#include "host/TemporaryOutputs.h"

#include "host/FileChecks.h"
#include "host/InterruptCleanup.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::String reason (int error)
{
    return juce::String (std::strerror (error)).toLowerCase();
}
} // namespace

TemporaryOutputs::TemporaryOutputs()
{
    InterruptCleanup::install();
}

TemporaryOutputs::~TemporaryOutputs()
{
    discard();
}

int TemporaryOutputs::add (const juce::File& target, juce::String& error)
{
    Output output;
    output.target = target;

    // Until the file is remembered for clean-up, an interruption must wait.
    const InterruptCleanup::Blocker blocker;

    for (int attempt = 0; attempt < 100 && output.descriptor < 0; ++attempt)
    {
        output.temporary = target.getSiblingFile ("." + target.getFileName() + ".tmp-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        const auto* path = output.temporary.getFullPathName().toRawUTF8();

        output.cleanupSlot = InterruptCleanup::remember (path);
        if (output.cleanupSlot < 0)
        {
            error = "cannot write " + FileChecks::quoted (target) + ": too many outputs or too long a path";
            return -1;
        }

        output.descriptor = ::open (path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (output.descriptor < 0)
        {
            const auto openError = errno;
            InterruptCleanup::forget (output.cleanupSlot);
            output.cleanupSlot = -1;
            if (openError != EEXIST)
            {
                error = "cannot write " + FileChecks::quoted (target) + ": " + reason (openError);
                return -1;
            }
        }
    }

    if (output.descriptor < 0)
    {
        error = "cannot write " + FileChecks::quoted (target) + ": no free temporary name beside it";
        return -1;
    }

    struct stat existing {};
    if (::stat (target.getFullPathName().toRawUTF8(), &existing) == 0)
        ::fchmod (output.descriptor, existing.st_mode & 07777);

    outputs_.push_back (output);
    return (int) outputs_.size() - 1;
}

bool TemporaryOutputs::write (int index, const void* data, size_t size, juce::String& error)
{
    const auto& output = outputs_[(size_t) index];
    const auto* bytes = static_cast<const char*> (data);

    while (size > 0)
    {
        const auto written = ::write (output.descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            error = "cannot write " + FileChecks::quoted (output.target) + ": " + reason (written < 0 ? errno : ENOSPC);
            return false;
        }
        bytes += written;
        size -= (size_t) written;
    }
    return true;
}

bool TemporaryOutputs::commit (juce::String& error)
{
    // Every file complete on disk before the first one replaces its target.
    for (auto& output : outputs_)
    {
        auto failure = ::fsync (output.descriptor) != 0 ? errno : 0;
        if (::close (output.descriptor) != 0 && failure == 0)
            failure = errno;
        output.descriptor = -1;

        if (failure != 0)
        {
            error = "cannot write " + FileChecks::quoted (output.target) + ": " + reason (failure);
            discard();
            return false;
        }
    }

    // Each existing target gets a second name (a hard link) before anything is renamed, so that a
    // rename failing part-way can put back the files already replaced: all targets change, or none.
    const InterruptCleanup::Blocker blocker;
    std::vector<juce::File> keptOriginals (outputs_.size());
    for (size_t i = 0; i < outputs_.size(); ++i)
    {
        const auto& output = outputs_[i];
        const auto kept = output.temporary.getSiblingFile (output.temporary.getFileName() + ".old");
        if (::link (output.target.getFullPathName().toRawUTF8(), kept.getFullPathName().toRawUTF8()) == 0)
            keptOriginals[i] = kept;
    }

    for (size_t i = 0; i < outputs_.size(); ++i)
    {
        auto& output = outputs_[i];
        if (::rename (output.temporary.getFullPathName().toRawUTF8(), output.target.getFullPathName().toRawUTF8()) != 0)
        {
            error = "cannot replace " + FileChecks::quoted (output.target) + ": " + reason (errno);
            for (size_t done = 0; done < i; ++done)
            {
                const auto& target = outputs_[done].target.getFullPathName();
                if (keptOriginals[done] != juce::File())
                    ::rename (keptOriginals[done].getFullPathName().toRawUTF8(), target.toRawUTF8());
                else
                    ::unlink (target.toRawUTF8());
            }
            for (const auto& kept : keptOriginals)
                if (kept != juce::File())
                    ::unlink (kept.getFullPathName().toRawUTF8());
            discard();
            return false;
        }
        InterruptCleanup::forget (output.cleanupSlot);
        output.cleanupSlot = -1;
    }

    for (const auto& kept : keptOriginals)
        if (kept != juce::File())
            ::unlink (kept.getFullPathName().toRawUTF8());

    outputs_.clear();
    return true;
}

void TemporaryOutputs::discard()
{
    const InterruptCleanup::Blocker blocker;
    for (auto& output : outputs_)
    {
        if (output.descriptor >= 0)
            ::close (output.descriptor);
        if (output.cleanupSlot >= 0)
        {
            ::unlink (output.temporary.getFullPathName().toRawUTF8());
            InterruptCleanup::forget (output.cleanupSlot);
        }
    }
    outputs_.clear();
}
