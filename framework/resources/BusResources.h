/*
 * Accessors for the embedded files that only the bus plug-in carries. Each returns a
 * ResourceRecord that pairs a file's first byte with its size, ready for Images::get or
 * IconButton::setIcon. Nothing is decoded here; each call just builds a new record over the same
 * embedded data.
 */
#pragma once

#include "framework/resources/Resources.h"

#include "BusData.h"

// The files that only the bus plug-in carries.
namespace Tessark::BusResources
{
inline ResourceRecord productMarkFilled()
{
    return {BusData::productMarkFilled_svg, BusData::productMarkFilled_svgSize};
}
inline ResourceRecord resetIcon()
{
    return {BusData::resetIcon_svg, BusData::resetIcon_svgSize};
}
inline ResourceRecord inIcon()
{
    return {BusData::inIcon_svg, BusData::inIcon_svgSize};
}
inline ResourceRecord soloIcon()
{
    return {BusData::soloIcon_svg, BusData::soloIcon_svgSize};
}
inline ResourceRecord bell()
{
    return {BusData::Bell_svg, BusData::Bell_svgSize};
}
inline ResourceRecord lowShelf()
{
    return {BusData::LowShelf_svg, BusData::LowShelf_svgSize};
}
inline ResourceRecord highShelf()
{
    return {BusData::HighShelf_svg, BusData::HighShelf_svgSize};
}
inline ResourceRecord backgroundTexture()
{
    // This is the one PNG here; it goes to Images::get, which decodes and caches it.
    return {BusData::backgroundTexture_png, BusData::backgroundTexture_pngSize};
}
} // namespace Tessark::BusResources
