#pragma once
// Makes the member reports' option form available to the main window: the parametrised member
// report (option 83 of the collections category).

// Called once at start-up, before any category is created.
void RegistrarReportesSocios();
