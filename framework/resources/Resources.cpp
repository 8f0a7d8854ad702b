/*
 * Holds resources shared across the process: a table of parsed typefaces, a cache of decoded
 * images, the state tree identifiers, and accessors for files embedded in both plug-ins. Both
 * tables are JUCE singletons deleted at shutdown. The font table parses every file in its
 * constructor, on the first Fonts::load or Fonts::get. The image table starts empty and decodes
 * each record on its first request, under a lock. Fonts::get indexes the table by Face, so the
 * file list must follow the enum's order.
 */
#include "framework/resources/Resources.h"

#include "framework/BuildInfo.h"
#include "CommonData.h"

#include <array>
#include <utility>
#include <vector>

namespace Tessark
{

namespace Fonts
{
namespace
{
// The typefaces live from the first plug-in instance of the process until JUCE shuts down with the
// last one, and are built again when a new instance comes.
class FontTable : private juce::DeletedAtShutdown
{
public:
    FontTable()
    {
        // The entries must follow Fonts::Face, because get indexes fonts by the enum value. An
        // extra entry fails to compile against numFaces, but a missing one does not, so keep the
        // list and the enum in step.
        const std::array<std::pair<const char*, int>, numFaces> files { {
            { CommonData::metropolislatin100normal_woff, CommonData::metropolislatin100normal_woffSize },
            { CommonData::metropolislatin100italic_woff, CommonData::metropolislatin100italic_woffSize },
            { CommonData::metropolislatin200normal_woff, CommonData::metropolislatin200normal_woffSize },
            { CommonData::metropolislatin200italic_woff, CommonData::metropolislatin200italic_woffSize },
            { CommonData::metropolislatin300normal_woff, CommonData::metropolislatin300normal_woffSize },
            { CommonData::metropolislatin300italic_woff, CommonData::metropolislatin300italic_woffSize },
            { CommonData::metropolislatin400normal_woff, CommonData::metropolislatin400normal_woffSize },
            { CommonData::metropolislatin400italic_woff, CommonData::metropolislatin400italic_woffSize },
            { CommonData::metropolislatin500normal_woff, CommonData::metropolislatin500normal_woffSize },
            { CommonData::metropolislatin500italic_woff, CommonData::metropolislatin500italic_woffSize },
            { CommonData::metropolislatin600normal_woff, CommonData::metropolislatin600normal_woffSize },
            { CommonData::metropolislatin600italic_woff, CommonData::metropolislatin600italic_woffSize },
            { CommonData::metropolislatin700normal_woff, CommonData::metropolislatin700normal_woffSize },
            { CommonData::metropolislatin700italic_woff, CommonData::metropolislatin700italic_woffSize },
            { CommonData::metropolislatin800normal_woff, CommonData::metropolislatin800normal_woffSize },
            { CommonData::metropolislatin800italic_woff, CommonData::metropolislatin800italic_woffSize },
            { CommonData::metropolislatin900normal_woff, CommonData::metropolislatin900normal_woffSize },
            { CommonData::metropolislatin900italic_woff, CommonData::metropolislatin900italic_woffSize },
            { CommonData::manropelatin400normal_woff, CommonData::manropelatin400normal_woffSize },
        } };

        // One Font is appended per file, in list order, so fonts[i] is the face for Face value i.
        for (const auto& [data, size] : files)
            fonts.emplace_back (juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size)));
    }

    // Clearing the instance pointer lets the next getInstance build a fresh table after shutdown
    // has deleted this one.
    ~FontTable() override { clearSingletonInstance(); }

    // The false lets getInstance recreate the table after deletion instead of refusing.
    JUCE_DECLARE_SINGLETON (FontTable, false)

    std::vector<juce::Font> fonts;
};

JUCE_IMPLEMENT_SINGLETON (FontTable)

const FontTable& table()
{
    // The first call creates the table and parses every typeface. Later calls return that same
    // table until shutdown deletes it.
    return *FontTable::getInstance();
}
} // namespace

void load()
{
    // Called only to force the table into existence early.
    table();
}

const juce::Font& get (Face face)
{
    // There is no bounds check, so face must be a real face and never numFaces.
    return table().fonts[static_cast<size_t> (face)];
}
} // namespace Fonts

namespace Images
{
namespace
{
class ImageTable : private juce::DeletedAtShutdown
{
public:
    // As with the font table, this lets a later request build a new cache after shutdown.
    ~ImageTable() override { clearSingletonInstance(); }

    JUCE_DECLARE_SINGLETON (ImageTable, false)

    juce::Image get (const ResourceRecord& record)
    {
        // Look-and-feels ask from the host's thread (state restore) as well as the message thread.
        const juce::ScopedLock sl (lock);

        // Records are matched by data pointer, not by content. Two records over the same embedded
        // array share one decoded image, and the list grows by one entry per distinct array.
        for (const auto& [data, image] : images)
            if (data == record.data)
                return image;

        // A failed decode is stored too, so later requests return the same invalid image without
        // retrying.
        auto image = juce::ImageFileFormat::loadFrom (record.data, static_cast<size_t> (record.size));
        images.emplace_back (record.data, image);
        // juce::Image is reference-counted, so callers share the cached pixels with the table.
        return image;
    }

private:
    juce::CriticalSection lock;
    std::vector<std::pair<const char*, juce::Image>> images;
};

JUCE_IMPLEMENT_SINGLETON (ImageTable)
} // namespace

juce::Image get (const ResourceRecord& record)
{
    return ImageTable::getInstance()->get (record);
}
} // namespace Images

namespace Ids
{
// Built during static initialisation from the plug-in name with its spaces removed.
const juce::Identifier stateType { juce::String (BuildInfo::pluginName).removeCharacters (" ") };
const juce::Identifier pluginSize { "plugin_size" };
const juce::Identifier pluginTheme { "plugin_theme" };
} // namespace Ids

namespace EmbeddedResources
{
// Each accessor returns a record over bytes shared by both plug-ins; decoding is left to
// Images::get or the widget that takes the record.
ResourceRecord settingsIcon()
{
    return { CommonData::settingsIcon_svg, CommonData::settingsIcon_svgSize };
}

ResourceRecord momentaryBypassIcon()
{
    return { CommonData::momentaryBypassIcon_svg, CommonData::momentaryBypassIcon_svgSize };
}

ResourceRecord productMarkStroked()
{
    return { CommonData::productMarkStroked_svg, CommonData::productMarkStroked_svgSize };
}

ResourceRecord vuMeterLogo()
{
    return { CommonData::vuMeterLogo_svg, CommonData::vuMeterLogo_svgSize };
}

ResourceRecord makerLogo()
{
    return { CommonData::makerLogo_svg, CommonData::makerLogo_svgSize };
}
} // namespace EmbeddedResources

} // namespace Tessark
