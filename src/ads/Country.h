// One geolocation service's answer about the player's address, read from its JSON by key. Every
// field is a string; the country check uses only continent, country and countryCode.
#pragma once

#include "platform/net/JsonRecord.h"

#include <string>

struct Country
{
    std::string businessName;
    std::string businessWebsite;
    std::string city;
    std::string continent;
    std::string country;
    std::string countryCode;
    std::string ipName;
    std::string ipType;
    std::string isp;
    std::string lat;
    std::string lon;
    std::string org;
    std::string query;
    std::string region;
    std::string status;

    // The JSON keys, named as the fields are.
    static const net::JsonField<Country> kFields[15];
};
