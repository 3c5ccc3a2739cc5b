// The three services are asked one after another, each only when the one before gave no answer
// at all; the first readable answer decides. Each request ends within its time-outs, so a
// service that hangs only hands over to the next one.
#include "ads/reclam_init_country_start.h"

#include "ads/Country.h"
#include "state/SavedKeys.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Device.h"
#include "platform/engine/Prefs.h"

#include <algorithm>
#include <array>

using engine::Debug;
using engine::PlayerPrefs;

namespace
{
// The home region as each service names it (exact, case-sensitive).
const std::array<const char*, 8> kHomeService1 = {"Russia",  "Kazakhstan", "Uzbekistan", "Kyrgyzstan",
                                                  "Armenia", "Belarus",    "Tajikistan", "Turkmenistan"};
// Differs from the first list only in "Russian Federation"; since whole names are compared, each
// list must stay with its own service.
const std::array<const char*, 8> kHomeService2 = {"Russian Federation", "Kazakhstan",  "Uzbekistan",
                                                  "Kyrgyzstan",         "Armenia",     "Belarus",
                                                  "Tajikistan",         "Turkmenistan"};
// The same eight countries as codes, matched against countryCode and not country.
const std::array<const char*, 8> kHomeService3 = {"RU", "KZ", "UZ", "KG", "AM", "BY", "TJ", "TM"};

bool InList(const std::array<const char*, 8>& list, const std::string& name)
{
    return std::any_of(list.begin(), list.end(), [&](const char* n) { return name == n; });
}

// Leaves exactly one slash at the join: "host//" with "/api/json" gives "host/api/json".
std::string Address(std::string base, const char* path)
{
    while (!base.empty() && base.back() == '/')
        base.pop_back(); // the path brings its own
    return base + path;
}

void NoAnswer(int service, const net::WebRequest& request)
{
    Debug::LogWarning("country check: service " + std::to_string(service) + " (" + request.url() +
                      ") gave no answer: " + request.error());
}
} // namespace

void reclam_init_country_start::Awake()
{
    // StartRoutine finds the routines by these strings, so they are registered before Start
    // launches the first.
    RegisterRoutine("DetectCountry1", &reclam_init_country_start::DetectCountry1);
    RegisterRoutine("DetectCountry2", &reclam_init_country_start::DetectCountry2);
    RegisterRoutine("DetectCountry3", &reclam_init_country_start::DetectCountry3);
}

void reclam_init_country_start::Start()
{
    StartRoutine("DetectCountry1");
}

// A false result stops the whole check: each caller returns without asking the next service, and
// neither flags nor saved keys change. The HTTP status is only logged; the body alone decides
// whether the answer is readable.
bool reclam_init_country_start::ReadAnswer(int service, const net::WebRequest& request, Country& out) const
{
    std::string why;
    if (net::FromJson(request.text(), out, Country::kFields, &why)) return true;
    Debug::LogWarning("country check: the answer of service " + std::to_string(service) + " (HTTP " +
                      std::to_string(request.responseCode()) + ") cannot be read, " + why +
                      "; the saved region stays as it was");
    return false;
}

engine::Routine reclam_init_country_start::DetectCountry1()
{
    net::WebRequest request = net::WebRequest::Get(Address(service1_address, kService1Path), request_limits);
    request.send();
    // Suspends this routine until the request ends, so the menu keeps running meanwhile.
    co_await request;
    // Only a missing answer moves on to the next service; an unreadable one is handled by
    // ReadAnswer below.
    if (request.isNetworkError() || !request.isDone())
    {
        NoAnswer(1, request);
        Debug::Log("Detect Country system 1: ошибка, запуск определения страны №2");
        StartRoutine("DetectCountry2");
        co_return;
    }
    Country country;
    if (!ReadAnswer(1, request, country)) co_return;
    Debug::Log("Detect Country system 1: " + country.country);
    if (InList(kHomeService1, country.country))
    {
        // Set before the call because SelectCountry takes its decision from this flag.
        russian_contry_check = true;
        SelectCountry();
        co_return;
    }
    russian_contry_check = false;
    // The home list is tested first, so a home country reported in Europe still counts as home.
    // France with "Europe" only sets the flag and writes no key, while Japan with "Asia" goes to
    // SelectCountry, which removes ads_ru_region.
    if (country.continent == "Europe")
        ya_mediation_active = true; // the saved region stays as it was
    else
        SelectCountry();
}

engine::Routine reclam_init_country_start::DetectCountry2()
{
    net::WebRequest request = net::WebRequest::Get(Address(service2_address, kService2Path), request_limits);
    request.send();
    co_await request;
    if (request.isNetworkError() || !request.isDone())
    {
        NoAnswer(2, request);
        Debug::Log("Detect Country system 2: ошибка, запуск определения страны №3");
        StartRoutine("DetectCountry3");
        co_return;
    }
    Country country;
    if (!ReadAnswer(2, request, country)) co_return;
    Debug::Log("Detect Country system 2: " + country.country);
    // No continent test here: any readable answer is written, so France clears ads_ru_region,
    // though the first service's answer would have left it.
    russian_contry_check = InList(kHomeService2, country.country);
    SelectCountry();
}

engine::Routine reclam_init_country_start::DetectCountry3()
{
    net::WebRequest request = net::WebRequest::Get(Address(service3_address, kService3Path), request_limits);
    request.send();
    co_await request;
    if (request.isNetworkError() || !request.isDone())
    {
        NoAnswer(3, request);
        Debug::Log("Не удалось определить страну / неполадки с интернет-соединением");
        // The last service has no successor, so the device's language settles the region.
        SelectCountryLanguageDevice();
        co_return;
    }
    Country country;
    if (!ReadAnswer(3, request, country)) co_return;
    Debug::Log("Detect Country system 3: " + country.countryCode);
    // Compares the two-letter code, so "KZ" is home while "Kazakhstan" in this field would not be.
    russian_contry_check = InList(kHomeService3, country.countryCode);
    SelectCountry();
}

// Saves russian_contry_check, which the caller must set first. The key's presence is the answer:
// reclam_init_country asks only HasKey, so outside the home region the key has to be deleted, as a
// stored 0 would still read as home.
void reclam_init_country_start::SelectCountry()
{
    if (russian_contry_check)
    {
        PlayerPrefs::SetInt(keys::ads_ru_region, 1);
        return;
    }
    if (PlayerPrefs::HasKey(keys::ads_ru_region)) PlayerPrefs::DeleteKey(keys::ads_ru_region);
    if (ya_mediation_active) PlayerPrefs::SetInt(keys::europe_region, 1);
}

// Only exactly "ru" counts as home, so a device in Kazakhstan set to another language loses the
// key. Unlike SelectCountry, this leaves europe_region alone.
void reclam_init_country_start::SelectCountryLanguageDevice()
{
    // russian_contry_check stays as it was, so a new game in this menu visit does not write the
    // key back: the language is a guess, not an answer
    if (engine::Device::Language() == "ru")
        PlayerPrefs::SetInt(keys::ads_ru_region, 1);
    else if (PlayerPrefs::HasKey(keys::ads_ru_region))
        PlayerPrefs::DeleteKey(keys::ads_ru_region);
}
