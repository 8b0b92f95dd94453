#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

// Effect modules are juce::ActionBroadcasters, which expect a message manager to exist for as long
// as they live, as it does in the plug-in. One is created on the main thread for the whole run.
namespace
{
    class MessageManagerEnvironment final : public ::testing::Environment
    {
    public:
        void SetUp() override    { juce::MessageManager::getInstance(); }
        void TearDown() override { juce::MessageManager::deleteInstance(); }
    };

    [[maybe_unused]] const auto* const messageManagerEnvironment =
        ::testing::AddGlobalTestEnvironment (new MessageManagerEnvironment());
}
