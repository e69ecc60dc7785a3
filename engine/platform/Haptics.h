#pragma once

namespace Velmora {

// The device's haptic engine. Only the light impact is used.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void PlayLightImpact() = 0;
};

// Headless and tests: counts the requests.
class RecordingHaptics final : public Haptics {
public:
    void PlayLightImpact() override { ++lightImpacts; }
    int lightImpacts = 0;
};

} // namespace Velmora
