#pragma once
// Makes the reference tables' maintenance forms known to the main window's categories (and to
// the forms that open them with their "..." buttons).

// Called once at start-up, before any category is created.
void RegistrarTablas();
