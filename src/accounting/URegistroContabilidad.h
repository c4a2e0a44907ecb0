#pragma once
// Makes the accounting area's forms available to the main window: the calendar of fiscal years
// and periods (option 26 of the accounting category, with the category's default argument).

// Called once at start-up, before any category is created.
void RegistrarContabilidad();
