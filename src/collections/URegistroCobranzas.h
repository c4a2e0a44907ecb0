#pragma once
// Makes the collections area known to the program: its processors (and through them the voucher
// drop of collection orders) and its option forms in the main window's categories.

// Called once at start-up, before any category is created.
void RegistrarCobranzas();
