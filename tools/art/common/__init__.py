"""Shared code for the art generators: PNG writing, palettes, a pixel canvas."""
