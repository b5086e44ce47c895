"""draw_effects"""
from registry import art  # noqa: F401
