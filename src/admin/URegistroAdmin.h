#pragma once
// Makes the administration's option forms known to the main window's categories.
void RegistrarAdmin();
