#pragma once

/// The application's one setting as a value.
struct Setting {
    bool autoPlay = false;
};
