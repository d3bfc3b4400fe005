#pragma once

/// Registers the model's classes visible to the object runtime ("RadioStation"). Idempotent.
void registerRadioModelClasses();
