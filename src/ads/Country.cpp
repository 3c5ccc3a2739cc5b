/*
 * Ties the keys of a JSON object to the string members of Country that receive their values, as a
 * table of the kind net::FromJson reads.
 */
#include "ads/Country.h"

// With the size spelled out, a sixteenth row fails to compile until the number is raised.
const net::JsonField<Country> Country::kFields[15] = {
    {"businessName", &Country::businessName},
    {"businessWebsite", &Country::businessWebsite},
    {"city", &Country::city},
    {"continent", &Country::continent},
    {"country", &Country::country},
    {"countryCode", &Country::countryCode},
    {"ipName", &Country::ipName},
    {"ipType", &Country::ipType},
    {"isp", &Country::isp},
    {"lat", &Country::lat},
    {"lon", &Country::lon},
    {"org", &Country::org},
    {"query", &Country::query},
    {"region", &Country::region},
    {"status", &Country::status},
};
