/*
 * Builds one processor through the plug-in's factory and reads its name, its channel layouts, its
 * parameters, the host's master bypass and its programs into a PluginRegistration; describe()
 * turns that record into text. The processor is held by a unique_ptr, so it is deleted when read()
 * returns.
 */
#include "host/PluginRegistration.h"

#include "host/HostInstance.h"
#include "host/PluginFactory.h"

namespace
{
// For example, 1 gives "mono", 2 gives "stereo" and 6 gives "6 channels".
juce::String layoutName (int channels)
{
    return channels == 1 ? "mono" : channels == 2 ? "stereo" : juce::String (channels) + " channels";
}

PluginRegistration::Parameter describeParameter (int index, juce::AudioProcessorParameter& parameter)
{
    PluginRegistration::Parameter info;
    info.index = index;
    // Only parameters that carry an ID get one. Any other parameter keeps an empty id, which
    // describe() prints as blanks.
    if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (&parameter))
        info.id = withId->getParameterID();
    // 1024 is the longest name or text asked of the parameter.
    info.name = parameter.getName (1024);
    info.defaultValue = parameter.getDefaultValue();
    info.defaultText = parameter.getText (info.defaultValue, 1024);
    return info;
}
} // namespace

PluginRegistration PluginRegistration::read()
{
    PluginRegistration registration;
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());

    registration.name = processor->getName();

    // Only one and two channels are tried on each side, so at most four layouts are listed, in the
    // order 1->1, 1->2, 2->1, 2->2.
    for (int inputs = 1; inputs <= 2; ++inputs)
        for (int outputs = 1; outputs <= 2; ++outputs)
            if (HostInstance::supportsLayout (*processor, inputs, outputs))
                registration.layouts.push_back ({ inputs, outputs });

    const auto& parameters = processor->getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        registration.parameters.push_back (describeParameter (i, *parameters[i]));

    // A local parameter built the way the host builds its bypass, so that it can be described like
    // the plug-in's own. Its index follows theirs: with 5 plug-in parameters it gets index 5.
    juce::AudioParameterBool masterBypass { juce::ParameterID { HostInstance::masterBypassId, 1 }, HostInstance::masterBypassName, false };
    registration.masterBypass = describeParameter ((int) parameters.size(), masterBypass);

    registration.currentProgram = processor->getCurrentProgram();
    for (int i = 0; i < processor->getNumPrograms(); ++i)
        registration.programNames.add (processor->getProgramName (i));

    return registration;
}

juce::String PluginRegistration::describe() const
{
    juce::String text;
    text << name << "\n";

    juce::StringArray layoutTexts;
    for (const auto& layout : layouts)
        layoutTexts.add (layoutName (layout.inputChannels) + " -> " + layoutName (layout.outputChannels));
    text << "layouts: " << layoutTexts.joinIntoString (", ") << "\n";

    text << "parameters (index, ID, name, default, default text):\n";
    // Fixed-width columns: the index is right-aligned in 3 places, the ID padded to 16, the name
    // padded to 18, and the default value shown with 5 decimals and padded to 10.
    auto line = [&text] (const Parameter& parameter, const juce::String& prefix)
    {
        text << prefix << juce::String (parameter.index).paddedLeft (' ', 3) << "  " << parameter.id.paddedRight (' ', 16)
             << parameter.name.paddedRight (' ', 18) << juce::String (parameter.defaultValue, 5).paddedRight (' ', 10)
             << "\"" << parameter.defaultText << "\"\n";
    };

    for (const auto& parameter : parameters)
        line (parameter, "");
    line (masterBypass, "");
    text << "(the last one is the host's master bypass; --set takes it like the others)\n";

    // Appends the line and returns the finished text.
    if (programNames.isEmpty())
        return text << "programs: none shown to hosts\n";

    text << "programs (current: " << currentProgram << "):\n";
    for (int i = 0; i < programNames.size(); ++i)
        text << juce::String (i).paddedLeft (' ', 3) << "  " << programNames[i] << "\n";
    return text;
}
