"""Shared helpers for the art generators: PNG writing, palettes, a pixel canvas."""
