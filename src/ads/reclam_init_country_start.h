// The country check of the start menu: up to three public IP-geolocation services, asked in turn,
// say whether the player is in the home region of the regional ad network (eight countries), and
// the answer is remembered in "ads_ru_region". When none answers, the device's language decides.
// The menu does not wait for it; it only changes saved keys. It lives on the menu's "Start_game"
// object, whose new game reads russian_contry_check.
#pragma once

#include "platform/engine/Component.h"
#include "platform/net/WebRequest.h"

#include <string>

struct Country;

class reclam_init_country_start : public engine::Component
{
public:
    // The services' addresses (scheme, host and port; scene settings): public geolocation services
    // that answer the paths below. Service 1 is plain HTTP, the two others HTTPS.
    static constexpr const char* kService1Address = "http://ip-api.com";
    static constexpr const char* kService2Address = "https://api.myip.com";
    static constexpr const char* kService3Address = "https://freeipapi.com";
    // What each service is asked, as the services define it.
    static constexpr const char* kService1Path =
        "/json/?fields=status,continent,continentCode,country,countryCode";
    static constexpr const char* kService2Path = "/";
    static constexpr const char* kService3Path = "/api/json";

    bool russian_contry_check = false; // the last readable answer placed the player in the home region
    bool ya_mediation_active = false;  // scene value; set by service 1 for a player in Europe outside it

    std::string service1_address = kService1Address;
    std::string service2_address = kService2Address;
    std::string service3_address = kService3Address;
    net::RequestLimits request_limits; // 5 s to connect, 10 s in all, 64 KiB of answer

    void SelectCountry();               // writes the decision of a readable answer
    void SelectCountryLanguageDevice(); // the decision when no service answered

    void Awake() override;
    void Start() override;

private:
    engine::Routine DetectCountry1();
    engine::Routine DetectCountry2();
    engine::Routine DetectCountry3();
    // Reads a service's answer; false (with a log line) when the body is not a JSON object, which
    // ends the check without a decision.
    bool ReadAnswer(int service, const net::WebRequest& request, Country& out) const;
};
