"""draw_touch"""
from registry import art  # noqa: F401
