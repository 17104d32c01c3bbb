not a resource
