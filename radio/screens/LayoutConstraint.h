#pragma once

#include "platform/foundation/RuntimeObject.h"

/// One constant of a screen's layout (the album image's height) that code adjusts by screen size.
class LayoutConstraint : public foundation::RuntimeObject {
public:
    float constant() const { return constant_; }
    void setConstant(float constant) { constant_ = constant; }

private:
    float constant_ = 0;
};
