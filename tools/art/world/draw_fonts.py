"""draw_fonts"""
from registry import art  # noqa: F401
