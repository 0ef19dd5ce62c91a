// Exported configuration queries for an app's own diagnostics; see the file.
#pragma once

extern "C" {
void printConfig(void* display, void* config);
void printConfigById(void* display, int id);
void printAllConfigs(void* display);
}
