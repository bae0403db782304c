// Linux face of the platform (placeholder).
