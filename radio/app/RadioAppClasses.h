#pragma once

/// Registers the application's classes visible to the object runtime ("AppDelegate"). Idempotent.
void registerRadioAppClasses();
