"""Character art generators: the cook, Vuder, enemies, toppins and effects."""
