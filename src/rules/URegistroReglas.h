#pragma once
// Makes the collection rules' editor available to the main window's collections category.

// Called once at start-up, before any category is created.
void RegistrarReglas();
