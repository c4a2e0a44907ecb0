#pragma once
// Makes the members area's forms available to the main window's members category: the member
// search (choosing a member makes it active) and the three member-form options with their
// permissions.

// Called once at start-up, before any category is created.
void RegistrarSocios();
