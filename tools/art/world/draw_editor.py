"""draw_editor"""
from registry import art  # noqa: F401
