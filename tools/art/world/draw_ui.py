"""draw_ui"""
from registry import art  # noqa: F401
