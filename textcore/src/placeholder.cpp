// Placeholder until the first source of the core lands.
