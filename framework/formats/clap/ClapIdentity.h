#pragma once

// What a host lists before it makes an instance: each product's CLAP build
// compiles its own (orvo_add_clap). The id names the plug-in in saved sessions,
// so it never changes.
struct ClapIdentity
{
    const char* id;             // "com.tirsal.orvo-q3"
    const char* name;           // "ORVO-Q3"
    const char* vendor;
    const char* url;
    const char* manualUrl;
    const char* supportUrl;
    const char* version;        // "1.1.5"
    const char* description;
};

extern const ClapIdentity orvoClapIdentity;
