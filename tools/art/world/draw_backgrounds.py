"""draw_backgrounds"""
from registry import art  # noqa: F401
