#pragma once

#include "core/Asset.h"
#include "core/variables/Variables.h"

namespace CustomUtilities::Gyro {

// The device's tilt as a unit vector in a shared variable; the desktop has no accelerometer, so its reading is
// zero and so is the stored vector.
class GyroInput : public Keel::Asset {
public:
    ::Vector3Shared* Vector3Shared = nullptr;
    Engine::Vec3 Acceleration{0.0f, 0.0f, 0.0f};

    void UpdateGyroInput() {
        if (!Vector3Shared) {
            return;
        }
        float length = Acceleration.Length();
        Vector3Shared->SetValue(length > 0.00001f ? Acceleration / length : Engine::Vec3{0.0f, 0.0f, 0.0f});
    }
};

} // namespace CustomUtilities::Gyro
