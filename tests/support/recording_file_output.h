#pragma once

#include "storage/file_output.h"

#include <string>
#include <vector>

namespace linkstow {

// Records what reaches the file; one call of the given kind can be made to fail.
class RecordingFileOutput final : public FileOutput
{
public:
    enum class Failing
    {
        Nothing,
        Create,
        FirstWrite,
        SecondWrite,
        Close
    };
    explicit RecordingFileOutput(Failing failing = Failing::Nothing)
        : m_failing(failing)
    {}

    bool create(const std::string& path) override
    {
        calls.push_back("create " + path);
        return m_failing != Failing::Create;
    }
    bool write(std::string_view bytes) override
    {
        writes.emplace_back(bytes);
        calls.push_back("write " + std::to_string(bytes.size()));
        return !(m_failing == Failing::FirstWrite && writes.size() == 1)
            && !(m_failing == Failing::SecondWrite && writes.size() == 2);
    }
    // The step before placing runs as the system's outputs run it, before the close that fails.
    bool close() override
    {
        const bool placing = runBeforePlacing();
        calls.push_back("close");
        return placing && m_failing != Failing::Close;
    }
    std::string failureReason() const override
    {
        return m_failing == Failing::Nothing ? std::string() : "cued failure of " + calls.back();
    }
    SaveFailure failure() const override
    {
        return m_failing == Failing::Nothing ? SaveFailure::None : SaveFailure::Other;
    }

    std::vector<std::string> calls;
    std::vector<std::string> writes;

private:
    Failing m_failing;
};

} // namespace linkstow
