/*
 * Links the in-memory desktop in as the platform, on real time.
 */
#include "platform/fake/fake_platform.h"

namespace quillet::platform {

std::unique_ptr<Platform> make_platform() { return std::make_unique<FakePlatform>(FakePlatform::Clock::real_time); }

} // namespace quillet::platform
