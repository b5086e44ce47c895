"""draw_items"""
from registry import art  # noqa: F401
